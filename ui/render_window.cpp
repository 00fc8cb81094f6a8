// Renders the main window with a beacon log pasted, for the picture in the
// documentation: render_window <log file> <png file>.

#include "main_window.h"
#include "window_style.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QPlainTextEdit>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The platform is read when QApplication is constructed, so it must be set before that. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Counted after QApplication has taken Qt's own options out of argc and argv, so those may be
    // given too.
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_window <beacon log> <output png>\n");
        return 2;
    }
    orvanta::InstallFontSubstitutions();

    QFile log(QString::fromLocal8Bit(argv[1]));
    if (!log.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    orvanta::MainWindow window;
    orvanta::ShowCentred(window);
    window.findChild<QPlainTextEdit *>(QStringLiteral("Text3"))
        ->setPlainText(QString::fromUtf8(log.readAll()));
    // Lets pending layout and paint events run, so that the picture shows the window with the
    // pasted text in place.
    QApplication::processEvents();

    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
