#pragma once
// An xdg-open of the test's own, first on the path while it lives: it notes each address it is
// given and ends with the exit code asked for (3 or 4 is how the real one says no program took
// the address). No browser or mail program is ever started.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace kavlo::test {

class StandInLauncher
{
public:
    StandInLauncher() : m_path(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(m_bin.path())); }
    ~StandInLauncher() { qputenv("PATH", m_path); }
    StandInLauncher(const StandInLauncher &) = delete;
    StandInLauncher &operator=(const StandInLauncher &) = delete;

    // Installs the launcher, which from now on ends with `exitCode`; false where it cannot be written.
    bool endsWith(int exitCode)
    {
        QFile program(m_bin.filePath(QStringLiteral("xdg-open")));
        program.remove();
        if (!program.open(QIODevice::WriteOnly))
            return false;
        program.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                          .arg(recordPath())
                          .arg(exitCode)
                          .toUtf8());
        program.close();
        return program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }

    // The addresses given to the launcher since the last clear().
    QStringList addresses() const
    {
        QFile file(recordPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
    void clear() { QFile::remove(recordPath()); }

private:
    QString recordPath() const { return m_bin.filePath(QStringLiteral("opened.txt")); }

    QTemporaryDir m_bin;
    QByteArray m_path;
};

} // namespace kavlo::test
