#pragma once
// Something the looper registry calls once per frame (see CSceneManager).
class CLooper {
public:
    virtual ~CLooper() = default;
    virtual void loop() = 0;
};
