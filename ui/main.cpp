#include "main_window.h"
#include "start_options.h"
#include "window_style.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string EnvironmentVariable(std::string_view name)
{
    return qgetenv(std::string(name).c_str()).toStdString();
}

void Answer(const orvanta::StartAnswer &answer)
{
    std::fputs(answer.text.c_str(), answer.toStandardError ? stderr : stdout);
}

// While the application is made: a display that is named but cannot be
// reached (DISPLAY=:nonexistent) makes Qt end with a fatal message and an
// abort; it ends here in one line and status 1 instead. The platform
// plug-in's warnings on the way there are left out, the rest is printed.
void StartUpMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const orvanta::StartAnswer answer = orvanta::UnreachableDisplayAnswer(EnvironmentVariable);
        Answer(answer);
        std::fflush(stderr);
        std::_Exit(answer.exitStatus);
    }
    if (context.category != nullptr && QByteArrayView(context.category).startsWith("qt.qpa")) {
        return;
    }
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    // Decided before QApplication exists: without a display it would abort.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const orvanta::StartArguments start =
        orvanta::ParseStartArguments(arguments, EnvironmentVariable);
    if (const auto answer = orvanta::AnswerWithoutWindow(start)) {
        Answer(*answer);
        return answer->exitStatus;
    }

    const QtMessageHandler usual = qInstallMessageHandler(StartUpMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(usual);
    orvanta::InstallFontSubstitutions();
    orvanta::MainWindow window;
    orvanta::ShowCentred(window);
    QStringList files;
    for (const std::string &file : start.files) {
        files.append(QFile::decodeName(QByteArray::fromStdString(file)));
    }
    window.OpenFiles(files);
    if (start.listen) {
        window.Listen(QString::fromStdString(start.listenSource));
    }
    return QApplication::exec();
}
