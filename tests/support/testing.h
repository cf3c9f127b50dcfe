#pragma once

#include "core/json.h"
#include "core/task.h"

#include <gtest/gtest.h>

#include <source_location>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.left(2000).toStdString());
}

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace dizur {

inline void PrintTo(const Json& json, std::ostream* out)
{
    *out << json.toUtf8().toStdString();
}

/// R"({"id": 1})"_json
inline Json operator""_json(const char* text, size_t size)
{
    return Json::parse(QByteArrayView(text, qsizetype(size)));
}

/// Runs the event loop until the condition holds; false after 30 real seconds.
bool eventually(const std::function<bool()>& condition);

/// As eventually(), but ends the test when the condition never holds.
void waitUntil(const std::function<bool()>& condition, std::source_location where = std::source_location::current());

/// Runs the event loop until nothing more is queued. It does not wait for sockets or worker threads.
void drainEvents();

/// Runs the event loop until the task ends; gives its result or throws its failure.
template <class T>
T await(Task<T> task, std::source_location where = std::source_location::current())
{
    waitUntil([&] { return task.isDone(); }, where);
    return task.await_resume();
}

/// The error that `work` throws; the message "(no error)" when it succeeds.
Error errorOf(const std::function<void()>& work);

template <class T>
Error errorOf(Task<T> task)
{
    return errorOf([&] { await(std::move(task)); });
}

} // namespace dizur
