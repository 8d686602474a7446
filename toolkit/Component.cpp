#include "Component.h"

TComponent::~TComponent() {
  while (!components_.empty()) components_.pop_back();
}
