// quarrion-batch: the program's harvesting on saved files, from the command line.

#include "batch/Commands.h"
#include "batch/Io.h"
#include "batch/Options.h"
#include "common/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "common/Utf.h"
#endif

namespace {

/// The arguments as UTF-8, which every option and path of the command takes. A narrow main on
/// Windows gets them in the ANSI code page, which cannot spell most Chinese names; the wide command
/// line holds them as typed.
std::vector<std::string> argumentsOf(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> arguments;
        for (int i = 0; i < count; ++i) {
            const std::u16string_view w(reinterpret_cast<const char16_t*>(wide[i]), wcslen(wide[i]));
            arguments.push_back(utf::toU8(utf::fromU16(w)));
        }
        LocalFree(wide);
        return arguments;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

/// Standard input and output carry bytes: Windows' text mode would add a CR before every 0x0A
/// (inside UTF-16 characters too) and end the input at the first 0x1A.
void binaryStreams() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

} // namespace

int main(int argc, char** argv) {
    binaryStreams();
    // An interrupted run leaves no temporary file beside its output.
    publicMethods::removeTemporariesOnInterrupt();
    try {
        std::vector<std::string> arguments = argumentsOf(argc, argv);
        std::vector<char*> pointers;
        for (std::string& a : arguments)
            pointers.push_back(a.data());
        pointers.push_back(nullptr);
        const batch::ParseResult parsed = batch::parse(static_cast<int>(arguments.size()), pointers.data());
        if (!parsed.error.empty()) {
            batch::complain(parsed.error);
            std::fprintf(stderr, "Try 'quarrion-batch --help' for more information.\n");
            return 2;
        }
        const batch::Options& o = parsed.options;
        if (o.man || o.help || o.version) {
            errno = 0;
            std::fputs((o.man ? batch::manPage() : o.help ? batch::helpText() : batch::versionText()).c_str(), stdout);
            return batch::flushStandardOutput() ? 0 : 2;
        }
        const int status = batch::run(o);
        // A run that failed on its output has said so already.
        if (status == 2) return status;
        return batch::flushStandardOutput() ? status : 2;
    } catch (const std::exception& e) {
        batch::complain(e.what());
        return 2;
    }
}
