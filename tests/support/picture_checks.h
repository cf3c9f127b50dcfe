#pragma once

#include <gtest/gtest.h>

#include <QList>

#include <mutex>

namespace dizur {

/// Notes, while it lives, on which thread each picture is checked whole (requireWholePicture()).
class PictureChecks {
public:
    PictureChecks();
    ~PictureChecks();
    PictureChecks(const PictureChecks&) = delete;
    PictureChecks& operator=(const PictureChecks&) = delete;

    /// That a picture was checked since the last call, and none of them on the UI thread.
    testing::AssertionResult allOffTheUiThread();

private:
    struct Check {
        qsizetype bytes;
        bool onUiThread;
    };

    std::mutex m_mutex;
    QList<Check> m_checks;
};

} // namespace dizur
