// SetupOrva: installs the console from the folder it is started from.
//   SetupOrva                 the installer window
//   SetupOrva --unattended    the same six steps without a click, one line of
//                             text per step; exit 0 on success, 1 otherwise
#include <QApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "setup/InstallSteps.h"
#include "setup/Setup.h"

namespace {

std::atomic<bool> cancelled{false};

int unattended(const setup::Paths& paths) {
    std::signal(SIGINT, [](int) { cancelled.store(true); });
    std::signal(SIGTERM, [](int) { cancelled.store(true); });
    setup::Installer installer(paths);
    std::string shown;
    while (installer.step() <= 5) {
        if (cancelled.load()) {
            std::printf("%s\n", setup::CancelledText);
            return 1;
        }
        const setup::Installer::StepResult r = installer.TimerTimer();
        if (installer.text() != shown) {
            shown = installer.text();
            std::printf("%s\n", shown.c_str());
            std::fflush(stdout);
        }
        if (r.stopped) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return 1;
        }
    }
    return installer.succeeded() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const setup::Paths paths = setup::pathsFromEnvironment(std::filesystem::current_path());
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--unattended") == 0) return unattended(paths);

    QApplication app(argc, argv);
    TFormSetup window(paths);
    window.show();
    return QApplication::exec();
}
