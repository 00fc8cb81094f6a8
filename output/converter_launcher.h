#pragma once

// Starts the image converter "nconvert" on a saved bitmap and watches it
// without waiting: the program goes on while it runs, several may run at
// once, and each process object is deleted when its converter has ended.

#include <QObject>
#include <QString>
#include <QStringList>

namespace orvanta {

inline constexpr char ConverterProgram[] = "nconvert";

class ConverterLauncher : public QObject
{
    Q_OBJECT

  public:
    explicit ConverterLauncher(QObject *parent = nullptr);
    // Gives converters still running a short grace to finish, then ends them.
    ~ConverterLauncher() override;

    // The converter's arguments: the options, then the bitmap path as one argument.
    static QStringList arguments(const QString &bitmapPath);

    // Starts the converter found on the search path, without a shell. False
    // when there is none to start; the outcome of a started one arrives later
    // as conversionSucceeded or conversionFailed.
    bool start(const QString &bitmapPath);

    // Converters started and not yet ended.
    int runningCount() const;

  signals:
    void conversionSucceeded(const QString &bitmapPath);
    // A non-zero exit status, a crash, or a converter that could not be run.
    void conversionFailed(const QString &bitmapPath);
};

} // namespace orvanta
