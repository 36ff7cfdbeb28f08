#include "resources.h"

#include "classes.h"

#include <QResource>

namespace {
// The build places every compiled form description here, uncompressed, its name in capitals,
// so that a look-up in any case is a look-up of the capitals.
const char FormResourceFolder[] = ":/RCDATA/";
}  // namespace

std::optional<std::span<const std::uint8_t>> FindFormResource(std::string_view name)
{
    const QResource resource(FormResourceFolder +
                             QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper());
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return std::nullopt;
    return std::span(resource.data(), static_cast<std::size_t>(resource.size()));
}

bool InitInheritedComponent(TComponent& root)
{
    const auto stream = FindFormResource(root.Class().name);
    if (!stream)
        return false;
    ReadComponent(ReadFormStream(*stream), root);
    return true;
}
