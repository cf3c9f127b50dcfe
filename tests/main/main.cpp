#include "platform/processes.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

/// Caches that system libraries keep until the process ends.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libglib\nleak:libgobject\nleak:libpulse\n";
}

extern "C" [[gnu::visibility("default")]] const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifndef Q_OS_WIN
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"); // so that local time and UTC cannot be confused unnoticed
#endif
    QLoggingCategory::setFilterRules("default.debug=false");
    const QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int result = RUN_ALL_TESTS();
#ifdef Q_OS_WIN
    std::fflush(nullptr);
    dizur::Processes::system().exitNow(result); // an ordinary exit can hang there
#endif
    return result;
}
