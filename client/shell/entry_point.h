// A typed entry point: how one subsystem opens a picker or dialog of another without linking its
// screens. The owning subsystem declares the entry point in its entries header, as an inline
// variable with the function type callers use, and installs the function that opens the screen
// when it registers its screens. Until then a call shows, like any screen this version does not
// provide, "此版本尚未提供该功能：" + the caption, and gives the default value of the result.
//
//     // master_data/master_data_entries.h
//     inline core::EntryPoint<std::optional<PartRef>(const PartQuery &)> selectPart{u"选择配件"};
//     // sales/TF_S_XS.cpp
//     if (const std::optional<master_data::PartRef> part = master_data::selectPart(query)) ...
#pragma once

#include "shell/screen_openers.h"

#include <QString>
#include <functional>
#include <utility>

namespace core {

template <class Signature> class EntryPoint;

template <class Result, class... Args> class EntryPoint<Result(Args...)>
{
public:
    explicit EntryPoint(const char16_t *caption) : m_caption(caption) {}

    void install(std::function<Result(Args...)> open) { m_open = std::move(open); }
    bool installed() const { return bool(m_open); }

    Result operator()(Args... args) const
    {
        if (!m_open) {
            screens::notAvailable(QString::fromUtf16(m_caption));
            return Result();
        }
        return m_open(std::forward<Args>(args)...);
    }

private:
    const char16_t *m_caption;
    std::function<Result(Args...)> m_open;
};

} // namespace core
