/*
 * Turns the command line into a set of options and supplies the help text. Each argument is split
 * into a name and perhaps a value, then matched against the known names, whose handlers fetch and
 * check the value. Options are gathered in a local copy that starts with the defaults and reaches
 * the caller only when everything is valid and the required ones are present. An option given
 * twice keeps its last value.
 */
#include "server/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace gameserver {

namespace {

// The whole text must be a decimal number within [min, max], so "80x" and an empty text fail and
// out stays unchanged. strtol itself skips leading blanks and takes a sign, so "+80" passes. The
// callers' bounds fit in an int, which makes the cast lossless.
bool parseInt(const std::string& text, long min, long max, int& out) {
    if (text.empty()) return false;
    // strtol reports overflow only through errno and does not clear it on success, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

const char* helpText() {
    return "Usage: game-server --port N --db FILE [options]\n"
           "\n"
           "The local game server: answers the games' requests (c74 to c82) over TCP,\n"
           "keeps every player's jewels, props, best score and orders in a SQLite file\n"
           "and completes paid orders for the payment side.\n"
           "\n"
           "  --port N             game port; 0 picks a free one (required)\n"
           "  --db FILE            SQLite file, created when missing (required)\n"
           "  --bind ADDRESS       IPv4 address of both ports (default 127.0.0.1)\n"
           "  --catalogue FILE     jewel store goods, a JSON array of\n"
           "                       {\"id\", \"name\", \"jewels\", \"price\", \"order\", \"payType\"}\n"
           "                       (\"order\" and \"payType\" optional; default: six built-in goods)\n"
           "  --config FILE        configuration text sent to clients, a JSON object with\n"
           "                       \"minLeven\", \"levelInterval\", \"splashOn\", \"bannerOff\"\n"
           "                       (default: {\"bannerOff\":0,\"levelInterval\":3,\"minLeven\":2,\"splashOn\":1})\n"
           "  --items FILE         props sold for jewels, a JSON array of\n"
           "                       {\"id\", \"price\" (jewels), \"count\" (props per purchase)}\n"
           "                       (default: items 1, 2 and 3 at 5 jewels for 5)\n"
           "  --pay-port N         payment port; 0 picks a free one (default 0)\n"
           "  --pay-secret-file F  file holding the secret shared with the payment side;\n"
           "                       without it no order can be completed\n"
           "  --start-jewels N     jewels of a new player (default 20)\n"
           "  --frame-timeout S    a connection whose unfinished frame gets no byte for S\n"
           "                       seconds is closed (default 10)\n"
           "  --per-address N      game connections one remote address may hold (default 64)\n"
           "  --help               this text\n"
           "\n"
           "Once both ports listen, one line goes to standard output:\n"
           "  listening game=PORT pay=PORT\n"
           "Log lines go to standard error. SIGTERM or SIGINT stops the server.\n"
           "\n"
           "Payment port: one line per request,\n"
           "  COMPLETE <order-id> <hex HMAC-SHA256 of the order id under the secret>\n"
           "answered \"OK <jewels credited>\" or \"ERR <reason>\" (syntax, disabled,\n"
           "bad-mac, unknown-order, already-completed, storage). An order is credited\n"
           "once; its player's connections receive the new balance.\n";
}

ParseResult parseOptions(int argc, char** argv, Options& out, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help wins over options that follow it and over missing required ones, but an error in an
        // earlier argument is reported first. Only the bare forms match; "--help=1" ends as an
        // unknown option.
        if (arg == "--help" || arg == "-h") return ParseResult::Help;
        std::string name = arg, value;
        bool hasValue = false;
        std::size_t eq = arg.find('=');
        // "--port=7000" splits at index 6 into "--port" and "7000". The first equals sign counts,
        // so a file name after it may contain more of them.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        // Uses the part after the equals sign if there was one, otherwise takes the next argument
        // and moves the loop index past it. The index is captured by reference, so the loop does
        // not see that argument again as an option. The next argument is taken as it stands, even
        // when it begins with dashes.
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // "--db=" has a value, but an empty one. It is refused because an empty text in the
        // options means "not given" or "use the built-in one".
        auto needText = [&](std::string& slot) -> bool {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = name + " needs a value";
                return false;
            }
            slot = value;
            return true;
        };
        // The limits appear in the error text, so the user sees the accepted range without the
        // help page.
        auto needInt = [&](long min, long max, int& slot) -> bool {
            if (!takeValue()) return false;
            if (!parseInt(value, min, max, slot)) {
                error = name + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
                return false;
            }
            return true;
        };
        bool ok;
        if (name == "--port") {
            ok = needInt(0, 65535, o.port);
        } else if (name == "--db") {
            ok = needText(o.db);
        } else if (name == "--bind") {
            ok = needText(o.bind);
        } else if (name == "--catalogue") {
            ok = needText(o.catalogue);
        } else if (name == "--config") {
            ok = needText(o.config);
        } else if (name == "--items") {
            ok = needText(o.items);
        } else if (name == "--pay-port") {
            ok = needInt(0, 65535, o.payPort);
        } else if (name == "--pay-secret-file") {
            ok = needText(o.paySecretFile);
        } else if (name == "--start-jewels") {
            ok = needInt(0, 100000000, o.startJewels);
        } else if (name == "--frame-timeout") {
            ok = needInt(1, 3600, o.frameTimeout);
        } else if (name == "--per-address") {
            ok = needInt(1, 100000, o.perAddress);
        } else {
            error = "unknown option " + name;
            ok = false;
        }
        if (!ok) return ParseResult::Error;
    }
    // The default of -1 cannot be entered, since the accepted range starts at 0; it therefore
    // marks a port that was not given, while 0 remains a valid choice.
    if (o.port < 0) {
        error = "--port is required";
        return ParseResult::Error;
    }
    if (o.db.empty()) {
        error = "--db is required";
        return ParseResult::Error;
    }
    out = o;
    return ParseResult::Run;
}

}  // namespace gameserver
