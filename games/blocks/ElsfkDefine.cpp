/*
 * Copies the stored number of undo props into blocks::Elsfk_props once, when the holder is first
 * asked for.
 */
#include "games/blocks/ElsfkDefine.h"

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkKeys.h"

ElsfkDefine* ElsfkDefine::getInstance() {
    // Never deleted, so the pointer stays valid until the process ends.
    static ElsfkDefine* holder = new ElsfkDefine();
    return holder;
}

ElsfkDefine::ElsfkDefine() {
    int props = engine::SettingsStore::getInstance()->getIntegerForKey(blocks::keys::kFhdj, 3);
    if (props < 0) {
        engine::log("ElsfkDefine: stored undo props %d are below 0; counted as 0", props);
        props = 0;
    }
    blocks::Elsfk_props = props;
}
