// The main window's file operations and the about window: the load step with
// the configuration file, the text report, the screenshot export and "Info".
// The rules live in the output library; here the window reads its controls,
// decides where things go and puts the outcome into the status line.

#include "about_window.h"
#include "capture_surface.h"
#include "main_window.h"
#include "output/config_file.h"
#include "output/converter_launcher.h"
#include "output/program_paths.h"
#include "output/screenshot_file.h"
#include "output/text_report.h"
#include "parameter_grid.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace orvanta {

void MainWindow::runLoadStep()
{
    ReadConfigFile();
    m_picture2->hide();
    layCaptureSurface();
}

void MainWindow::ReadConfigFile()
{
    m_places = LocateFiles(m_programFolder, m_installPrefixes);
    m_state.ImagePath = m_places.imagePath;
    m_state.ConfigPath = m_places.configPath;
    const ConfigSettings settings =
        ReadConfigSettings(m_state.ConfigPath, {m_state.ImagePath, std::nullopt});
    m_state.ImagePath = settings.imagePath;
    if (settings.screenshotVisible.has_value()) {
        m_command1->setVisible(*settings.screenshotVisible);
    }
}

void MainWindow::WriteTextReport()
{
    // A copy of the window: every text is read from the controls as shown.
    std::array<ReportRow, ParameterCount> rows;
    for (int i = 0; i < ParameterCount; ++i) {
        rows[static_cast<std::size_t>(i)] = {m_grid->option(i)->text(), m_grid->valueBox(i)->text(),
                                             m_grid->unitLabel(i)->text()};
    }
    const QString path = m_places.reportPath;
    CreateFolderFor(m_places, path);
    const FileResult result = WriteReportFile(path, ReportLines(m_text1->text(), rows));
    m_label2->setText(ReportStatusText(path, result));
}

void MainWindow::SaveScreenshot()
{
    m_picture2->capture(*m_client);
    const QString path = ScreenshotPath(m_state.ImagePath, QDate::currentDate());
    CreateFolderFor(m_places, path);
    const FileResult saved = SaveBitmap(m_picture2->image(), path);
    m_label2->setText(BitmapStatusText(path, saved));
    if (!saved.ok) {
        return;
    }
    if (!StartConverter(m_programFolder, path)) {
        reportConverterMissing();
        return;
    }
    m_label2->setText(ConvertedStatusText(path));
}

void MainWindow::reportConverterMissing()
{
    // Window-modal but not blocking: the handler has nothing left to do once
    // the box is up.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Error"),
                                QStringLiteral("nconvert.exe not found"), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ConverterMissing"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

AboutWindow *MainWindow::aboutWindow() const
{
    return m_info;
}

void MainWindow::ShowInfo()
{
    if (m_info != nullptr) {
        m_info->show();
        m_info->raise();
        m_info->activateWindow();
        return;
    }
    m_info = new AboutWindow;
    ShowCentred(*m_info);
}

} // namespace orvanta
