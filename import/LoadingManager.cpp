#include "LoadingManager.h"

LoadingManager::LoadingManager() = default;
