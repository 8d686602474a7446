/*
 * Frees owned components newest first, an order the vector's own destructor does not promise.
 */
#include "Component.h"

TComponent::~TComponent() {
  DestroyComponents();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) components_.pop_back();
}
