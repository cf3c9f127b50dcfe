#pragma once

#include "core/files.h"
#include "platform/disk_space.h"
#include "platform/folders.h"
#include "platform/opener.h"
#include "platform/pickers.h"
#include "platform/processes.h"
#include "platform/secure_store.h"

#include <QMap>

// Each fake is in force while it lives. A Sandbox holds them all.

namespace dizur {

/// A fresh home, removed afterwards. Only the application-support folder is missing at first, as on a new computer.
class FakeFolders : public Folders {
public:
    FakeFolders();

    const QString& home() const { return m_home; }
    /// Uses another process's home from now on, and leaves removing it to that process.
    void moveTo(const QString& home) { m_home = home; }

    QString applicationSupport() const override { return joinPath(m_home, u"support"_s); }
    QString desktop() const override { return joinPath(m_home, u"desktop"_s); }
    QString documents() const override { return joinPath(m_home, u"documents"_s); }
    QString temporary() const override { return joinPath(m_home, u"temp"_s); }

private:
    TempFolder m_folder;
    QString m_home = m_folder.path();
    Replacement m_inForce{*this};
};

class FakeSecureStore : public SecureStore {
public:
    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> remove(QString key) override;

    QMap<QString, QString> values;
    /// When set, every operation fails with it.
    std::optional<Error> failure;
    /// Sees each removal before it is made; what it throws is the removal's failure.
    std::function<void(const QString& key)> beforeRemove;

private:
    Replacement m_inForce{*this};
};

/// Each dialog takes the next prepared answer. One that opens with none prepared fails the test.
class FakePickers : public Pickers {
public:
    void willPick(const QString& path) { m_answers.append(QStringList{path}); }
    void willPickAll(const QStringList& paths) { m_answers.append(paths); }
    void willCancel() { m_answers.append(QStringList()); }

    QList<PickRequest> requests;
    /// Answers a dialog for which no answer was prepared.
    std::function<QStringList(const PickRequest&)> otherwise;

protected:
    Task<QStringList> pick(PickRequest request) override;

private:
    QList<QStringList> m_answers;
    Replacement m_inForce{*this};
};

class FakeOpener : public Opener {
public:
    QStringList files;
    QStringList links;
    /// False plays a system that has no program for it.
    bool succeeds = true;

protected:
    bool launch(const QUrl& url) override;

private:
    Replacement m_inForce{*this};
};

/// Starts nothing, and records what was asked.
class FakeProcesses : public Processes {
public:
    Task<ProcessResult> run(Command command, std::chrono::milliseconds limit) override;
    void startDetached(const Command& command) override;
    qint64 ownId() const override { return 4242; }
    QString ownExecutable() const override { return executable; }
    std::optional<QString> environmentVariable(const QString& name) const override;
    void exitNow(int code) override { exitCode = code; }

    /// Plays the program: gives its result, or throws. Without it no program can start.
    std::function<ProcessResult(const Command&)> onRun;
    std::function<void(const Command&)> onStartDetached;
    QString executable = joinPath(Folders::get().documents(), u"Dizur"_s, u"dizur.exe"_s);
    QMap<QString, QString> environment;

    QList<Command> ran;
    QList<Command> detached;
    std::optional<int> exitCode;

private:
    Replacement m_inForce{*this};
};

class FakeDiskSpace : public DiskSpace {
public:
    std::optional<qint64> freeBytes(const QString&) const override { return available; }

    std::optional<qint64> available = qint64(100) << 30;

private:
    Replacement m_inForce{*this};
};

} // namespace dizur
