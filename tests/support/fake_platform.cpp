/*
 * Stands in for the system's folders, secret store, dialogs, opener and processes with plain
 * values in memory and a temporary home. A test sets answers and failures beforehand, and reads
 * the recorded requests afterwards.
 */
#include "support/fake_platform.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace dizur {

FakeFolders::FakeFolders() : m_folder(QDir::tempPath(), u"dizur-test-åäö-"_s)
{
    createFolder(FakeFolders::documents());
    createFolder(FakeFolders::temporary());
}

Task<std::optional<QString>> FakeSecureStore::read(QString key)
{
    if (failure)
        throw *failure;
    co_return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
}

Task<> FakeSecureStore::write(QString key, QString value)
{
    if (failure)
        throw *failure;
    values.insert(key, value);
    co_return;
}

Task<> FakeSecureStore::remove(QString key)
{
    if (failure)
        throw *failure;
    // Runs while the value is still stored, so if it throws, the value stays.
    if (beforeRemove)
        beforeRemove(key);
    values.remove(key);
    co_return;
}

Task<QStringList> FakePickers::pick(PickRequest request)
{
    requests.append(request);
    if (m_answers.isEmpty() && otherwise)
        m_answers.append(otherwise(request));
    if (m_answers.isEmpty()) {
        // Marks the test as failed but lets it run on, as if the dialog had been cancelled.
        ADD_FAILURE() << "No answer was prepared for the file dialog \"" << request.title.toStdString() << '"';
        co_return {};
    }
    // Taken before the wait, so that a dialog opened meanwhile gets the answer after this one.
    const QStringList answer = m_answers.takeFirst();
    co_await nextTurn();
    co_return answer;
}

bool FakeOpener::launch(const QUrl& url)
{
    if (succeeds && url.isLocalFile())
        files.append(normalizePath(url.toLocalFile()));
    else if (succeeds)
        links.append(url.toString(QUrl::FullyEncoded));
    return succeeds;
}

Task<ProcessResult> FakeProcesses::run(Command command, std::chrono::milliseconds)
{
    // Recorded first, so a program that can't start is listed too.
    ran.append(command);
    co_await nextTurn();
    if (!onRun)
        throw Error(command.program + u" kunde inte startas."_s);
    co_return onRun(command);
}

void FakeProcesses::startDetached(const Command& command)
{
    detached.append(command);
    if (onStartDetached)
        onStartDetached(command);
}

std::optional<QString> FakeProcesses::environmentVariable(const QString& name) const
{
    // A variable that is set but empty differs from one that is not set.
    return environment.contains(name) ? std::optional(environment.value(name)) : std::nullopt;
}

} // namespace dizur
