/*
 * Finds form descriptions through the platform and reads into a root the one named after its own
 * class, ignoring its ancestors' names.
 */
#include "resources.h"

#include "classes.h"
#include "platform.h"

std::optional<std::span<const std::uint8_t>> FindFormResource(std::string_view name)
{
    return Platform().FindFormResource(name);
}

bool InitInheritedComponent(TComponent& root)
{
    const auto stream = FindFormResource(root.Class().name);
    if (!stream)
        return false;
    ReadComponent(ReadFormStream(*stream), root);
    return true;
}
