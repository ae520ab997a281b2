/*
 * Turns the command line into options in two stages. The parser writes simple values straight into
 * the options and keeps those that need converting or comparing as text. The second stage converts
 * that text, refuses combinations that contradict each other and fills in the remaining fields,
 * stopping at the first failure. A request for help ends the work before the second stage.
 */
#include "options.hpp"

#include <algorithm>

#include <CLI/CLI.hpp>

#include "server/persistence/validation.hpp"
#include "support/log.hpp"
#include "support/text.hpp"
#include "support/version.hpp"

namespace game::bin {
namespace {

constexpr Logger logger("quillmarrowden_server");
constexpr std::string_view default_bind = "0.0.0.0:28080";

constexpr std::string_view help_footer =
    R"(Without --new-world or --save-slot the newest save is resumed, or a first world is made.
A private server prints an invite for its players. Ctrl-C saves and stops.

Environment:
  QUILLMARROWDEN_LOG          log levels, such as "info,game::server=debug"
  QUILLMARROWDEN_LOG_STYLE    colour in the log: "always" or "never"
  XDG_DATA_HOME               holds QuillMarrowden/saves (default ~/.local/share))";

/// The options that need checking before they mean anything.
struct Arguments {
  // An empty optional means that the option was not given, which the checks for conflicts and
  // incomplete sets depend on.
  std::optional<std::string> address;
  std::optional<std::string> bind;
  std::optional<std::string> save_slot;
  std::optional<std::string> new_world;
  std::optional<std::string> tls_certificate;
  std::optional<std::string> tls_key;
  std::optional<std::string> tls_server_name;
};

// The parser keeps references to the fields bound here, so both structures must stay alive and in
// place until parsing is done.
void declare(CLI::App& app, Arguments& arguments, Options& options) {
  const char* group = "Network";
  // Captures the group by reference, so assigning a new one below moves the options that follow
  // under another heading of the help.
  const auto add = [&](const char* name, const char* value_name, auto& value, const std::string& help) {
    return app.add_option(name, value, help)->type_name(value_name)->group(group);
  };
  // Without leading dashes the name declares a positional argument, so an address can be given
  // alone.
  add("IP:PORT", "", arguments.address, "The same as --bind");
  add("--bind", "IP:PORT", arguments.bind, fmt::format("Where to listen (default {})", default_bind));
  add("--advertise", "HOST:PORT", options.advertise, "Where players connect; needed to listen on 0.0.0.0 or [::]");

  group = "World";
  add("--new-world", "NAME", arguments.new_world, "Make a new world in a new save slot");
  add("--save-slot", "ID", arguments.save_slot, "Resume this save: its file name without .json");

  group = "Identity (give all three, or get a new one at each start)";
  add("--tls-cert", "FILE", arguments.tls_certificate, "X.509 certificate in DER form");
  add("--tls-key", "FILE", arguments.tls_key, "Its PKCS#8 private key in DER form");
  add("--tls-server-name", "NAME", arguments.tls_server_name, "The name in the certificate");

  group = "Public listing";
  app.add_flag("--publish", options.publish, "Sign in and list the server; needs an identity")->group(group);
  add("--name", "TEXT", options.name, "The server's name")->capture_default_str();
  add("--description", "TEXT", options.description, "A line about it")->capture_default_str();
  add("--region", "TEXT", options.region, "Where it stands");
  add("--world-name", "TEXT", options.world_name, "The world's name in the listing")->capture_default_str();

  app.footer(std::string(help_footer));
}

Result<platform::SocketAddress> bind_address(const Arguments& arguments) {
  if (arguments.address && arguments.bind) return failure("give the address either alone or with --bind, not both");
  // At most one of the two is present by now; the default applies when neither is.
  const std::string given = arguments.bind.value_or(arguments.address.value_or(std::string(default_bind)));
  const auto address = platform::SocketAddress::parse(given);
  if (!address)
    return failure("invalid bind address {}: expected IP:PORT, such as {}", text::quoted(given), default_bind);
  return *address;
}

bool is_reachable_address(std::string_view given) {
  if (const auto address = platform::SocketAddress::parse(given))
    return !address->is_unspecified() && address->port != 0;

  const std::size_t colon = given.find(':');
  const std::string_view host = given.substr(0, colon);
  const auto fits_a_name = [](char letter) {
    return text::is_ascii_alphanumeric(letter) || letter == '-' || letter == '.';
  };
  // A name needs something besides digits and dots, so a mistyped address such as 12.34 fails
  // while host1 passes. An empty host has no such character and fails too.
  const bool is_name = std::ranges::all_of(host, fits_a_name) && host.find_first_not_of("0123456789.") != host.npos;
  // The colon is tested first because npos + 1 would wrap to 0 and read the whole text as a port.
  // A port that cannot be parsed counts as 0 and is refused.
  return is_name && colon != given.npos && platform::parse_port(given.substr(colon + 1)).value_or(0) != 0;
}

Result<server::WorldLoad> world_load(const Arguments& arguments) {
  if (arguments.new_world && arguments.save_slot) return failure("--new-world and --save-slot cannot be used together");
  if (arguments.save_slot) return server::GivenSlot{*arguments.save_slot};
  if (!arguments.new_world) return server::LatestSave{};
  // Checked while the command line is read, so a bad name is reported before a port is opened or a
  // world is made.
  QM_TRY(with_context("invalid --new-world name", server::persistence::validate_display_name(*arguments.new_world)));
  return server::NewWorld{*arguments.new_world};
}

Result<std::optional<TlsFiles>> tls_files(const Arguments& arguments, bool publish) {
  if (arguments.tls_certificate && arguments.tls_key && arguments.tls_server_name) {
    return TlsFiles{*arguments.tls_certificate, *arguments.tls_key, *arguments.tls_server_name};
  }
  // Stands before the warning below, so an incomplete set is an error when publishing. Otherwise
  // it is ignored, and the host generates an identity.
  if (publish) return failure("--publish requires --tls-cert, --tls-key and --tls-server-name");
  if (arguments.tls_certificate || arguments.tls_key || arguments.tls_server_name) {
    logger.warn("--tls-cert, --tls-key and --tls-server-name only count together; using a temporary identity");
  }
  return std::nullopt;
}

// Takes the options by value, with the parser's direct values already in them, and fills in the
// rest.
Result<Options> checked(const Arguments& arguments, Options options) {
  options.bind = QM_TRY(bind_address(arguments));
  options.world = QM_TRY(world_load(arguments));
  if (options.advertise && !is_reachable_address(*options.advertise)) {
    return failure("invalid --advertise address {}: expected the HOST:PORT that players connect to",
                   text::quoted(*options.advertise));
  }
  // An unspecified address tells players nothing about where to connect. Publishing is exempt
  // because no invite is printed then. This needs the bind address, so it comes after that is
  // parsed.
  if (!options.publish && !options.advertise && options.bind.is_unspecified()) {
    return failure("listening on {} needs --advertise HOST:PORT, the address to put in the invite", options.bind);
  }
  options.tls = QM_TRY(tls_files(arguments, options.publish));
  return options;
}

}  // namespace

Result<std::variant<Options, HelpText>> parse_command_line(int argc, const char* const* argv) {
  // Checked before parsing, because later messages quote the arguments. The program's own name is
  // skipped.
  if (!std::all_of(argv + 1, argv + argc, text::is_utf8)) return failure("the command line is not valid UTF-8");

  CLI::App app(fmt::format("QuillMarrowden Alpha v{} dedicated server", program_version()), "quillmarrowden-server");
  Arguments arguments;
  Options options;
  declare(app, arguments, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 signals --help by an exception that is itself a ParseError, so this handler must come
    // before the general one, or help would be reported as a failure.
    return HelpText{app.help()};
  } catch (const CLI::ParseError& error) {
    return failure("{} (see --help)", error.what());
  }
  return QM_TRY(checked(arguments, std::move(options)));
}

}  // namespace game::bin
