#pragma once

#include <utility>

namespace dizur {

/// A facility of the system that tests replace. `S::get()` is the one in force: a Replacement, or else `S::system()`.
template <class S>
class Service {
public:
    virtual ~Service() = default;

    static S& get() { return s_replacement ? *s_replacement : S::system(); }

    /// In force for as long as it lives. A fake holds one as a member.
    class Replacement {
    public:
        explicit Replacement(S& service) : m_previous(std::exchange(s_replacement, &service)) {}
        Replacement(const Replacement&) = delete;
        ~Replacement() { s_replacement = m_previous; }

    private:
        S* m_previous;
    };

private:
    static inline S* s_replacement = nullptr;
};

} // namespace dizur
