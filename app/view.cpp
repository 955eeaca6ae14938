// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/view.h"

#include <QCoreApplication>

namespace app {

std::unique_ptr<analysis::AnalysisWindow> ViewRecording(const QString& path, const QString& dataDir,
                                                        analysis::AnalysisWindow::MessageSink tell,
                                                        std::function<void(const QString& line)> note,
                                                        const std::optional<analysis::Setup>& setup)
{
    auto window = std::make_unique<analysis::AnalysisWindow>();
    window->setAutoRunning(false); // a recording: nothing acquires, the trigger waits for nothing
    window->setDataFolder(dataDir);
    if (tell)
        window->setMessageSink(std::move(tell));
    if (note)
        QObject::connect(
            window.get(), &analysis::AnalysisWindow::setupBesideRead, window.get(), [note](const QString& setup) {
                note(QCoreApplication::translate("app", "the setup beside the recording is in force: %1").arg(setup));
            });
    window->show();
    if (setup)
        window->applySetup(*setup);
    // Frames come on the window's thread once the event loop runs: the window is there first.
    window->openRecording(path, !setup);
    return window;
}

} // namespace app
