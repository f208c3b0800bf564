// quarrion-batch: the program's harvesting on saved files, from the command line.

#include "batch/Commands.h"
#include "batch/Io.h"
#include "batch/Options.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    try {
        const batch::ParseResult parsed = batch::parse(argc, argv);
        if (!parsed.error.empty()) {
            batch::complain(parsed.error);
            std::fprintf(stderr, "Try 'quarrion-batch --help' for more information.\n");
            return 2;
        }
        const batch::Options& o = parsed.options;
        if (o.man) {
            std::fputs(batch::manPage().c_str(), stdout);
            return 0;
        }
        if (o.help) {
            std::fputs(batch::helpText().c_str(), stdout);
            return 0;
        }
        if (o.version) {
            std::fputs(batch::versionText().c_str(), stdout);
            return 0;
        }
        return batch::run(o);
    } catch (const std::exception& e) {
        batch::complain(e.what());
        return 2;
    }
}
