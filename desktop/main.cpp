// The desktop runner. Grows with the engine: for now it only proves the build.
#include <cstdio>

int main() {
  std::printf("marigold: runner not built yet\n");
  return 0;
}
