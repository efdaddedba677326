/*
 * Lets fmt print the math types by passing the text of their ToString() to fmt's own string
 * formatter.
 */
#pragma once
// fmt support for the math types, so log lines can take them directly: Log::Info("at {}", pos).
#include <fmt/format.h>

#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine::detail {
template <class T>
struct ToStringFormatter : fmt::formatter<std::string_view> {
    // The inherited parse() reads string format specs, so {:>30} pads the whole text, while a
    // numeric spec such as {:.1f} is rejected. The string from ToString() lives until the call
    // returns, which keeps the view valid.
    template <class Ctx>
    auto format(const T& v, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
}  // namespace engine::detail

// A further type needs a ToString() and a specialization like these.
template <> struct fmt::formatter<engine::Vector2> : engine::detail::ToStringFormatter<engine::Vector2> {};
template <> struct fmt::formatter<engine::Vector3> : engine::detail::ToStringFormatter<engine::Vector3> {};
template <> struct fmt::formatter<engine::Vector4> : engine::detail::ToStringFormatter<engine::Vector4> {};
template <> struct fmt::formatter<engine::Quaternion> : engine::detail::ToStringFormatter<engine::Quaternion> {};
template <> struct fmt::formatter<engine::Color> : engine::detail::ToStringFormatter<engine::Color> {};
template <> struct fmt::formatter<engine::Rect> : engine::detail::ToStringFormatter<engine::Rect> {};
template <> struct fmt::formatter<engine::Bounds> : engine::detail::ToStringFormatter<engine::Bounds> {};
