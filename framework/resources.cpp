#include "resources.h"

#include "classes.h"

#include <QDirIterator>
#include <QFile>

namespace {
// The build places every compiled form description here, under its class name in capitals.
const char FormResourceFolder[] = ":/RCDATA";
}  // namespace

std::optional<Bytes> FindFormResource(std::string_view name)
{
    for (QDirIterator it(FormResourceFolder, QDir::Files); it.hasNext();) {
        it.next();
        if (!SameText(it.fileName().toStdString(), name))
            continue;
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray data = file.readAll();
        return Bytes(data.begin(), data.end());
    }
    return std::nullopt;
}

bool InitInheritedComponent(TComponent& root)
{
    const std::optional<Bytes> stream = FindFormResource(root.Class().name);
    if (!stream)
        return false;
    ReadComponent(ReadFormStream(*stream), root);
    return true;
}
