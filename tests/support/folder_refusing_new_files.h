#pragma once

// A folder that refuses new files while the files in it stay writable, the
// case where a file can only be rewritten in place, for the life of a guard.
//
// Two ways, as users meet them:
// - Permission bits: the folder is read-only, its files writable by all. Root
//   ignores permission bits, so when the tests run as root this thread's
//   file-system user becomes "nobody" while the guard lives; that drops the
//   capabilities that override the bits (the kernel restores them after).
// - The immutable attribute: root obeys it too, but setting it needs a file
//   system that has it and the right to set it; available() says whether the
//   guard could.

#include <QFile>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvanta::test {

class FolderRefusingNewFiles
{
  public:
    enum class Way
    {
        PermissionBits,
        Immutable
    };

    // outermost is the test's temporary folder: it and the folders below it
    // must let "nobody" pass, which a fresh temporary folder does not.
    FolderRefusingNewFiles(Way way, const QString &outermost, const QString &folder,
                           const QStringList &files)
        : m_way(way), m_folder(folder)
    {
        if (way == Way::Immutable) {
            m_available = setImmutable(true);
            return;
        }
        constexpr auto Pass = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
        constexpr auto ReadAll =
            QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
        constexpr auto WriteAll =
            QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        m_available = QFile::setPermissions(outermost, QFile::permissions(outermost) | Pass);
        for (const QString &file : files) {
            m_available = m_available && QFile::setPermissions(file, ReadAll | WriteAll);
        }
        m_available = m_available && QFile::setPermissions(folder, ReadAll | Pass);
        if (m_available && geteuid() == 0) {
            setfsuid(Nobody);
            m_available = setfsuid(static_cast<uid_t>(-1)) == Nobody;
        }
    }

    ~FolderRefusingNewFiles()
    {
        if (m_way == Way::Immutable) {
            setImmutable(false);
            return;
        }
        setfsuid(geteuid());
        QFile::setPermissions(m_folder, QFile::permissions(m_folder) | QFile::WriteOwner);
    }

    FolderRefusingNewFiles(const FolderRefusingNewFiles &) = delete;
    FolderRefusingNewFiles &operator=(const FolderRefusingNewFiles &) = delete;

    [[nodiscard]] bool available() const { return m_available; }

  private:
    static constexpr uid_t Nobody = 65534;

    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    Way m_way;
    QString m_folder;
    bool m_available = false;
};

} // namespace orvanta::test
