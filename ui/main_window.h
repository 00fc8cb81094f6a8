#pragma once

#include "capture_surface.h"
#include "output/program_paths.h"
#include "program_state.h"

#include <QMainWindow>
#include <QPointer>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;

namespace orvanta {

class AboutWindow;
class ParameterGrid;
class PasteBox;
class ReceiverWindow;
class RecordSelector;
class FileOpening;
struct OpenedText;
class TelemetryChart;

// The main window Form1: every change of the paste box parses it and refreshes
// the record selector, the shown record and the chart; the selector shows the
// record it names; an option charts its parameter. "S" saves a screenshot,
// "Write Textfile" writes the report and "Info" opens the about window; each
// also raises its signal.
//
// The load step reads conf.ini from the program's folder before the window
// is first shown: the folder of the running program, or the one given, so
// that tests can give each window a folder of its own. When that folder
// cannot be written, the user's folders take its place (LocateFiles).
class MainWindow : public QMainWindow
{
    Q_OBJECT
  public:
    explicit MainWindow(QWidget *parent = nullptr);
    // installPrefixes: the folders whose programs count as installed ones
    // (InstallPrefixes), given by tests.
    explicit MainWindow(const QString &programFolder,
                        const QStringList &installPrefixes = InstallPrefixes(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    [[nodiscard]] ProgramState &state() { return m_state; }
    [[nodiscard]] const ProgramState &state() const { return m_state; }

    // Controls the file writers and the about window use.
    [[nodiscard]] QPushButton *screenshotButton() const { return m_command1; }
    [[nodiscard]] CaptureSurface *captureSurface() const { return m_picture2; }
    [[nodiscard]] QLabel *statusLine() const { return m_label2; }
    [[nodiscard]] QAction *writeTextfileAction() const { return m_mnuWriteTextfile; }
    [[nodiscard]] QAction *infoAction() const { return m_mnuInfo; }
    [[nodiscard]] QAction *exitAction() const { return m_mnuFileExit; }
    [[nodiscard]] QAction *openAction() const { return m_mnuFileOpen; }
    [[nodiscard]] QAction *listenAction() const { return m_mnuFileListen; }
    [[nodiscard]] const ParameterGrid &grid() const { return *m_grid; }
    [[nodiscard]] const TelemetryChart &chart() const { return *m_chart; }
    // The open about window, or nothing.
    [[nodiscard]] AboutWindow *aboutWindow() const;

    void RefreshAfterParse();
    void ShowRecord(int number);
    void Option1_Click(int index);
    void ChartParameter(int index);

    // Copies what the window shows into orvanta_tlm.txt beside the program
    // (or in the user's documents folder).
    void WriteTextReport();
    // Saves the client area as the day's bitmap and starts the converter.
    void SaveScreenshot();
    // Opens the about window, or brings the open one to the front.
    void ShowInfo();
    // Puts a text log, or the text decoded from a recording, into the paste
    // box and says in the status line how many frames it holds. Of several
    // files the first is opened, and the status line names the others.
    void OpenFile(const QString &path);
    void OpenFiles(const QStringList &paths);
    // Whether a file is being read or decoded in the background.
    [[nodiscard]] bool isOpening() const;

    // Opens the receiver window beside this one, or brings it to the front.
    ReceiverWindow *ShowReceiver();
    // Opens the receiver window and listens at once to the sound input
    // named (its id or description; empty: the default input); the status
    // line says so when there is none such.
    void Listen(const QString &source);
    // Appends a frame line heard to the paste box as one change, so that the
    // usual parse and refresh follow; the oldest frame lines leave the box
    // beyond the store's 100. The newest record is shown while the selector
    // stood on the last one.
    void AppendFrameLine(const QString &line);
    // The receiver window, or nothing while it has not been opened.
    [[nodiscard]] ReceiverWindow *receiverWindow() const { return m_receiver; }

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    void buildControls();
    void buildMenus();
    void parsePasteBox();
    void runSelectorChange();
    void writePositionText();
    void layCaptureSurface();
    void runLoadStep();
    void ReadConfigFile();
    void reportConverterMissing();
    void setUpOpening();
    void showOpenDialog();
    void startOpening(FileOpening *opening, const QString &name, const QStringList &unopened);
    QString placeOpened(const QString &name, const OpenedText &opened);
    void placeOpenedText(const std::string &utf8);

    QString m_programFolder;
    QStringList m_installPrefixes;
    FilePlaces m_places; // where conf.ini, the report and the screenshots go
    ProgramState m_state;
    std::string m_decimalSeparator; // the user's, as UTF-8
    QByteArray m_pasteUtf8;         // the paste box's text handed to the parse
    // The parameter the refresh after a parse charts: the user's last choice.
    int m_chosenParameter = 2;

    QWidget *m_client = nullptr;
    PasteBox *m_text3 = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QLabel *m_label1 = nullptr;
    QGroupBox *m_frame3 = nullptr;
    TelemetryChart *m_chart = nullptr;
    QPushButton *m_command1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLineEdit *m_text4 = nullptr;
    QScrollBar *m_hscroll1 = nullptr;
    QLineEdit *m_text1 = nullptr;
    CaptureSurface *m_picture2 = nullptr;
    ParameterGrid *m_grid = nullptr;
    RecordSelector *m_selector = nullptr;
    QAction *m_mnuFileOpen = nullptr;
    QAction *m_mnuFileListen = nullptr;
    QAction *m_mnuFileExit = nullptr;
    QAction *m_mnuWriteTextfile = nullptr;
    QAction *m_mnuInfo = nullptr;
    QPointer<AboutWindow> m_info;
    ReceiverWindow *m_receiver = nullptr; // a child window, made when first shown
    FileOpening *m_opening = nullptr;     // while a file is read or decoded
    QString m_openingName;
};

// Shows the window centred on its screen.
void ShowCentred(QWidget &window);

} // namespace orvanta
