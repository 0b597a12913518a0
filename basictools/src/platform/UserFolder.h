#pragma once

#include <string>

namespace Quorvel
{
namespace Platform
{
/** The kinds of per-user folder of the XDG base-directory rules. */
enum class UserFolder
{
    data, ///< $XDG_DATA_HOME, else "$HOME/.local/share"
    state, ///< $XDG_STATE_HOME, else "$HOME/.local/state"
    runtime ///< $XDG_RUNTIME_DIR, else "<temp>/Quorvel-<uid>", a folder of our own
};

/** The user's folder of that kind, without a trailing "/". A variable counts
    only when it holds an absolute path (the rules call a relative one invalid).
    Empty for data and state when neither the variable nor HOME is usable: a
    plug-in never writes into the host's working folder. */
std::string GetUserFolder (UserFolder kind);

/** The product's own folder of that kind: GetUserFolder(kind) + "/Quorvel", but
    the runtime fallback, which is the product's own already. Empty when
    GetUserFolder(kind) is. */
std::string GetProductUserFolder (UserFolder kind);

} // namespace Platform
} // namespace Quorvel
