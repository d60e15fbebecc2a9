// Every test runs with the layers' hooks connected as start-up connects them,
// so that the rules reach the connection, the scene and the displays.
#include "app/layers.h"

#include <gtest/gtest.h>

namespace
{
class LayersEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ConnectLayers(); }
};

[[maybe_unused]] testing::Environment* const layersEnvironment =
    testing::AddGlobalTestEnvironment(new LayersEnvironment);
} // namespace
