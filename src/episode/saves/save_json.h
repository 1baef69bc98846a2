#pragma once

#include <string>

#include "engine/state/expressions.h"

namespace quillora::episode {

/// The text in which a save keeps its story variables, {"fvar":{...},"svar":{...}}, in one fixed form: saves are
/// compared and uploaded as text, so the same variables must always give the same bytes. Numbers are written with at
/// most 15 significant digits and ".0" when they would read as integers, an endless one as the largest finite number
/// of its sign; texts use the short escapes and \uXXXX for everything outside printable ASCII.
std::string SaveJson(const engine::Expressions& variables);

}  // namespace quillora::episode
