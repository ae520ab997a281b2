/*
 * Runs the server executable as an operator would and checks its exit status, its standard output
 * and its log. The fixture fills a folder with TLS files, which becomes the server's working
 * folder, so the arguments can name them without a path. One test goes through starts that are
 * refused, and another lets the server run and then spoils its final save.
 */
#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "server_process.hpp"
#include "support/platform/sockets.hpp"

namespace game::bin {
namespace {

using engine::tls::TlsIdentity;
using kit::value_of;
using testing::HasSubstr;

class Operator : public testing::Test {
 protected:
  // The other key is well formed but belongs to another certificate, so only comparing the pair
  // can refuse it.
  Operator() {
    const TlsIdentity own = TlsIdentity::generate("yard.example");
    kit::write_text(home / "cert", text_of(own.certificate_der));
    kit::write_text(home / "key", own.private_key_der.expose());
    kit::write_text(home / "other-key", TlsIdentity::generate("other").private_key_der.expose());
  }

  static std::vector<std::string> with_identity(std::string certificate, std::string key) {
    return {"127.0.0.1:0", "--tls-cert", certificate, "--tls-key", key, "--tls-server-name", "yard.example"};
  }

  kit::TemporaryFolder home;
};

TEST_F(Operator, GetsHelp) {
  ServerProcess server(home.path(), {"--help"});
  EXPECT_EQ(server.wait(), 0);
  EXPECT_THAT(server.output(), HasSubstr("--advertise HOST:PORT"));
}

TEST_F(Operator, IsToldInOneLineWhyTheServerWillNotStart) {
  // Port 0 lets the system pick a free port. The listener has to live until the loop ends, or the
  // case that binds its address would find the port free.
  const auto taken = value_of(platform::TcpListener::bind({"127.0.0.1", 0}));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--fly"}, "--fly"},
      {{"localhost"}, "invalid bind address"},
      {{"--bind", "127.0.0.1:70000"}, "invalid bind address"},
      {{}, "listening on 0.0.0.0:28080 needs --advertise"},
      {{"[::]:1", "--advertise", "0.0.0.0:1"}, "invalid --advertise address"},
      {{"--publish", "--tls-cert", "cert"}, "--publish requires"},
      {{"--new-world", "a", "--save-slot", "b"}, "cannot be used together"},
      {{"--new-world", " "}, "save name must be between 1 and 80 characters"},
      {with_identity("none", "key"), "could not read the TLS certificate none: No such file"},
      {with_identity("key", "key"), "not a usable X.509 certificate"},
      {with_identity("cert", "cert"), "not a PKCS#8 private key"},
      {with_identity("cert", "other-key"), "does not belong"},
      {{describe(taken.address())}, "Address already in use"},
      {{"127.0.0.1:0", "--save-slot", "none"}, "requested save slot does not exist"},
  };
  for (const auto& [arguments, reason] : cases) {
    ServerProcess server(home.path(), arguments);
    EXPECT_EQ(server.wait(), 2) << reason;
    const std::string log = server.log();
    // The log ends in a newline, so the search starts one character before it. In "a\nb\n" it
    // finds index 1 and takes "b\n". With a single line, npos + 1 is 0 and the whole log is taken.
    const std::string last_line = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_THAT(last_line, testing::AllOf(testing::StartsWith("quillmarrowden-server: "), HasSubstr(reason)));
  }
}

TEST_F(Operator, CanPublishWithoutAServiceAndLearnsOfAFailedFinalSave) {
  // A part that cannot be read is logged and left out, and the server starts all the same.
  kit::write_text(home / "mods/broken.qmpart", "not a zip");
  std::vector<std::string> arguments = with_identity("cert", "key");
  arguments.push_back("--publish");
  ServerProcess server(home.path(), arguments);
  server.await_log("is ready at tick 0");
  EXPECT_THAT(server.log(), HasSubstr("rejected mod part: mods/broken.qmpart"));
  EXPECT_THAT(server.log(), HasSubstr("Sign in to continue."));
  // Under --publish no invite is printed, so ServerProcess::invite would wait here in vain.
  EXPECT_EQ(server.output(), "");

  // A plain file now stands where the saves folder was, so the final save cannot write there. The
  // interrupt then ends in status 2 instead of 0.
  std::filesystem::remove_all(home / "QuillMarrowden/saves");
  kit::write_text(home / "QuillMarrowden/saves", "in the way");
  EXPECT_EQ(server.interrupt(), 2);
  EXPECT_THAT(server.log(), HasSubstr("final session save failed: "));
}

}  // namespace
}  // namespace game::bin
