/*
 * Accepts connections on one thread and serves each on a thread of its own. The accept loop alone
 * touches the client list; a client's thread reports back through its atomic stage, which the loop
 * reads to drop ended clients and to count those not yet admitted. A stop request ends the loop,
 * and destroying the list then stops and joins the remaining threads.
 */
#include "network/listener.hpp"

#include <atomic>
#include <list>

#include "support/log.hpp"
#include "support/platform/threads.hpp"

namespace engine::network {
namespace {

constexpr Logger logger("engine::network");
constexpr std::chrono::milliseconds accept_wait{50};

/// One accepted connection and the thread that serves it.
class Client {
 public:
  enum class Stage { Unadmitted, Admitted, Ended };

  explicit Client(platform::TcpStream tcp) : tcp_(std::move(tcp)) {}

  // Runs before the members go, so the thread has been told to stop and its socket is shut down
  // when the jthread destructor joins it.
  ~Client() {
    thread_.request_stop();
    tcp_.shut_down();
  }

  Result<> start(const ConnectionServices& services) {
    thread_ = QM_TRY(platform::start_thread("qm-tls-admission", [this, &services](std::stop_token stop) {
      // Marks the end however serve_connection is left, so that the accept loop can remove this
      // client.
      const OnExit end([this] { stage_ = Stage::Ended; });
      serve_connection(tcp_, services, stop, [this] { stage_ = Stage::Admitted; });
    }));
    return {};
  }

  Stage stage() const { return stage_; }
  const std::string& ip() const { return tcp_.remote.ip; }

 private:
  platform::TcpStream tcp_;
  std::atomic<Stage> stage_ = Stage::Unadmitted;
  // Declared last so that it is destroyed, and thereby joined, first, while tcp_ and stage_ still
  // exist for the thread.
  std::jthread thread_;
};

bool has_room_for(const std::list<Client>& clients, const std::string& ip) {
  std::size_t unadmitted = 0;
  std::size_t from_that_address = 0;
  for (const Client& client : clients) {
    // Admitted peers don't count: with 16 unadmitted connections from one address a further one is
    // refused, but it fits once one of them is admitted or ends.
    if (client.stage() != Client::Stage::Unadmitted) continue;
    ++unadmitted;
    from_that_address += client.ip() == ip;
  }
  return unadmitted < SecureListener::max_unadmitted &&
         from_that_address < SecureListener::max_unadmitted_of_one_address;
}

void accept_clients(const platform::TcpListener& port, const ConnectionServices& services,
                    const std::stop_token& stop) {
  // A list because each thread keeps a pointer to its Client, and list nodes stay where they are
  // when others come and go.
  std::list<Client> clients;
  while (!stop.stop_requested()) {
    // The short wait lets the loop notice a stop request and ended clients even when nobody
    // connects.
    std::optional<platform::TcpStream> tcp = port.accept(platform::deadline_in(accept_wait));
    clients.remove_if([](const Client& client) { return client.stage() == Client::Stage::Ended; });
    if (!tcp) continue;

    if (!has_room_for(clients, tcp->remote.ip)) {
      logger.debug("connection from {} refused: too many are waiting for admission", tcp->remote);
    } else if (const Result<> started = clients.emplace_back(*std::move(tcp)).start(services); !started) {
      logger.warn("connection refused: {}", started.error());
      clients.pop_back();
    }
  }
}

}  // namespace

Result<SecureListener> SecureListener::bind(const platform::SocketAddress& address, ConnectionServices services) {
  platform::TcpListener port =
      QM_TRY(with_context(fmt::format("could not listen on {}", address), platform::TcpListener::bind(address)));
  // Read now, because the port moves into the lambda below.
  platform::SocketAddress bound = port.address();
  auto accept = [port = std::move(port), services = std::move(services)](std::stop_token stop) {
    accept_clients(port, services, stop);
  };
  std::jthread thread = QM_TRY(platform::start_thread("qm-tls-accept", std::move(accept)));
  return SecureListener(std::move(bound), std::move(thread));
}

}  // namespace engine::network
