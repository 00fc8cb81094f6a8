#include "main_window.h"
#include "start_options.h"
#include "window_style.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string EnvironmentVariable(std::string_view name)
{
    return qgetenv(std::string(name).c_str()).toStdString();
}

} // namespace

int main(int argc, char *argv[])
{
    // Decided before QApplication exists: without a display it would abort.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto answer =
        orvanta::AnswerWithoutWindow(orvanta::ChooseStartAction(arguments, EnvironmentVariable));
    if (answer.has_value()) {
        std::fputs(answer->text.c_str(), answer->toStandardError ? stderr : stdout);
        return answer->exitStatus;
    }

    QApplication app(argc, argv);
    orvanta::InstallFontSubstitutions();
    orvanta::MainWindow window;
    orvanta::ShowCentred(window);
    return QApplication::exec();
}
