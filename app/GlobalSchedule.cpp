#include "app/GlobalSchedule.h"

#include "net/CGameNetBean.h"

GlobalSchedule* GlobalSchedule::m_pSchedule = nullptr;

void GlobalSchedule::startSchedule(float, float) {
    if (!m_pSchedule) {
        auto* tick = new GlobalSchedule();  // lives for the whole run
        tick->init();
        m_pSchedule = tick;
    }
    m_pSchedule->arm();
}

void GlobalSchedule::arm() {
    // In no scene: it puts itself into the running state so its schedule runs.
    if (!isRunning()) onEnter();
    schedule(&GlobalSchedule::globalUpdate);
}

void GlobalSchedule::globalUpdate(float) { CGameNetBean::sharedNetBean()->drive(); }
