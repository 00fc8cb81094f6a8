#pragma once

// Helpers of the window file tests: a program folder of the test's own, its
// conf.ini, files read back whole, and a search path that is put back.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace orvanta::test {

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sets PATH for the life of the guard; the tests of one program share it.
class SearchPathGuard
{
  public:
    explicit SearchPathGuard(const QString &path) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~SearchPathGuard() { qputenv("PATH", m_saved); }
    SearchPathGuard(const SearchPathGuard &) = delete;
    SearchPathGuard &operator=(const SearchPathGuard &) = delete;

  private:
    QByteArray m_saved;
};

} // namespace orvanta::test
