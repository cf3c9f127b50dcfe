#include "core/error.h"
#include "core/files.h"
#include "fuzz/fuzz_targets.h"

#include <gtest/gtest.h>

namespace dizur {

// A seed must be accepted, or the fuzzer would start outside the reader's first check. The other files once found a
// fault.
TEST(FuzzCorpus, IsReadOrRefused)
{
    for (const auto& [name, target] : fuzzTargets().asKeyValueRange()) {
        const QFileInfoList inputs = QDir(QString::fromUtf8(DIZUR_CORPUS "/") + name).entryInfoList(QDir::Files);
        EXPECT_FALSE(inputs.isEmpty()) << qPrintable(name);
        for (const QFileInfo& input : inputs) {
            SCOPED_TRACE(qPrintable(input.filePath()));
            const QByteArray bytes = readFile(input.filePath());
            try {
                target(bytes);
            } catch (const Error& error) {
                EXPECT_FALSE(input.fileName().startsWith(u"seed")) << error.what();
            }
        }
    }
}

} // namespace dizur
