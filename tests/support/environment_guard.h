#pragma once

// Sets environment variables for the life of the guard and puts back what
// was there, unset ones included.

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <initializer_list>
#include <utility>

namespace orvanta::test {

class EnvironmentGuard
{
  public:
    EnvironmentGuard(std::initializer_list<std::pair<const char *, QByteArray>> values)
    {
        for (const auto &[name, value] : values) {
            m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, value);
        }
    }
    ~EnvironmentGuard()
    {
        for (const Saved &saved : m_saved) {
            if (saved.wasSet) {
                qputenv(saved.name, saved.value);
            } else {
                qunsetenv(saved.name);
            }
        }
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

  private:
    struct Saved
    {
        const char *name = nullptr;
        bool wasSet = false;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

} // namespace orvanta::test
