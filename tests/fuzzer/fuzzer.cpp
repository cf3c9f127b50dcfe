#include "core/json.h"
#include "fuzz/fuzz_targets.h"

#include <cstring>
#include <random>

namespace dizur {
namespace {

FuzzTarget chosenTarget()
{
    const FuzzTarget target = fuzzTargets().value(qEnvironmentVariable("DIZUR_FUZZ_TARGET"));
    if (!target)
        qFatal("DIZUR_FUZZ_TARGET names no target");
    return target;
}

/// Replaces one value, at any depth, with an extreme or with one of another type.
Json withAwkwardValue(const Json& value, std::minstd_rand& random)
{
    static const Json awkward = Json::parse(R"([null, true, 0, -1, 0.5, 2147483648, 9223372036854775807,
        -9223372036854775808, 1.7e308, -1.7e308, 5e-324, "", " ", "1e999", "../a", "\u0000", [], [null], [[]], {}, [{}]])");
    if (value.size() == 0 || random() % 8 == 0)
        return awkward.at(random() % awkward.size());
    const qsizetype place = random() % value.size();
    if (value.isObject()) {
        const JsonMember& member = value.members()[place];
        return value.with(member.key, withAwkwardValue(member.value, random));
    }
    JsonList items = value.items();
    items[place] = withAwkwardValue(value.at(place), random);
    return items;
}

} // namespace
} // namespace dizur

extern "C" size_t LLVMFuzzerMutate(char* data, size_t size, size_t maxSize);

// Changed bytes seldom leave JSON well-formed, so every other change is made to its values.
extern "C" size_t LLVMFuzzerCustomMutator(char* data, size_t size, size_t maxSize, unsigned seed)
{
    std::minstd_rand random(seed);
    if (const auto json = random() % 2 ? dizur::Json::tryParse(QByteArrayView(data, size)) : std::nullopt) {
        if (const QByteArray bytes = dizur::withAwkwardValue(*json, random).toUtf8(); size_t(bytes.size()) <= maxSize) {
            std::memcpy(data, bytes.constData(), bytes.size());
            return bytes.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size)
{
    static const dizur::FuzzTarget target = dizur::chosenTarget();
    try {
        target(QByteArray(data, size));
    } catch (const dizur::Error&) {
        // A refusal is a sound answer.
    }
    return 0;
}
