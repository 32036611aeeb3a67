// The runner's [ops] section, its regeneration lines and the progress bars of the forms.
#include "cam/CamOp.h"
#include "commands/CamCmds.h"
#include "e2e/ScriptRunner.h"
#include "model/Global.h"

#include <QProgressBar>
#include <QStringList>
#include <QVariant>

std::vector<std::string> OpsLines() {
    std::vector<std::string> lines;
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        const TCamOp& op = TOpList.Cam[static_cast<std::size_t>(k)];
        lines.push_back(std::to_string(k) + " \"" + op.Name + "\" type " +
                        std::to_string(op.OpType) + " master " + std::to_string(op.MasterOp) +
                        " La " + std::to_string(op.La1) + "/" + std::to_string(op.La2) +
                        " status " + std::to_string(op.Status) + " parents " +
                        std::to_string(op.ParCnt) + " paths " + std::to_string(op.ChilCnt));
    }
    return lines;
}

std::function<void(int)> RegenByKind(const std::string& kind) {
    if (kind == "contour") {
        return RegenContourOp;
    }
    if (kind == "pocket") {
        return RegenPocketOp;
    }
    if (kind == "surface") {
        return RegenSurfaceOp;
    }
    if (kind == "layer") {
        return RegenOpsByLayer;
    }
    if (kind == "num") {
        return RegenOpByNum;
    }
    return {};
}

void RecordProgress(QWidget* form) {
    for (QProgressBar* bar : form->findChildren<QProgressBar*>()) {
        bar->setProperty(ProgressTrace, QStringList());
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [bar](int v) {
            QStringList trace = bar->property(ProgressTrace).toStringList();
            trace << QString::number(v);
            bar->setProperty(ProgressTrace, trace);
        });
    }
}
