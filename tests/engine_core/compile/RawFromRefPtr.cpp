// Compiled (not run) by two tests: a RefPtr held in a variable lends its raw
// pointer, and with MG_MISUSE a temporary RefPtr must not compile into one (the
// node would be gone at the end of the statement).
#include "engine/core/Node.h"

using engine::Node;
using engine::RefPtr;

int main() {
  RefPtr<Node> held = Node::create();
  Node* borrowed = held;
  RefPtr<Node> parent = Node::create();
  parent->addChild(Node::create());  // kept by the parent: fine
#ifdef MG_MISUSE
  Node* dangling = Node::create();
  (void)dangling;
#endif
  return borrowed ? 0 : 1;
}
