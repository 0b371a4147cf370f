/* The reference for the idle figures of bench/run: a bare SDL2 window of Lapvault's size that
 * draws one frame and then does nothing but wait in SDL_WaitEvent, the least a window that
 * answers its input can cost. It ends on closing or on SIGTERM. */
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
  if (window == NULL) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != NULL) {
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0xAA));
    SDL_UpdateWindowSurface(window);
  }
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
