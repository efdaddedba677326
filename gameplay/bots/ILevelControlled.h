#pragma once

// A bot that its spawner removes at a level.
class ILevelControlled {
public:
    virtual ~ILevelControlled() = default;
    virtual void SetLevelEnd(int level) = 0;
    virtual int GetLevelEnd() = 0;
};
