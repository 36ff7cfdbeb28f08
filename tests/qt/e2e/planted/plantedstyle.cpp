// A Qt style plug-in as one could be planted beside a downloaded program: offered for the styles
// that desktops ask for, it leaves a mark beside itself when loaded, and gives no style.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStylePlugin>

#include <dlfcn.h>

class PlantedStyle : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "plantedstyle.json")

public:
    PlantedStyle()
    {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&Mark), &info);
        Mark(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath());
    }
    QStyle* create(const QString&) override { return nullptr; }

private:
    static void Mark(const QString& folder)
    {
        QFile mark(QDir(folder).filePath("planted-style.loaded"));
        (void)mark.open(QIODevice::WriteOnly);
    }
};

#include "plantedstyle.moc"
