/* The floor for the game's start: the least an SDL program does to show a window
 * with one painted frame (the game's window size, its pixels filled in memory and put on
 * screen, no renderer), stamping the time of that present like the game does, to the file named by
 * QUOLIX_FIRST_FRAME_FILE. scripts/measure-startup runs it beside the game.
 *
 *   cc -O2 startup_floor.c $(pkg-config --cflags --libs sdl2) -o startup-floor */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "startup-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("startup-floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 972, 1728, SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (!surface) {
    fprintf(stderr, "startup-floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 245, 242, 235));
  SDL_UpdateWindowSurface(window);
  const char* file = getenv("QUOLIX_FIRST_FRAME_FILE");
  if (file && *file) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    FILE* f = fopen(file, "w");
    if (f) {
      fprintf(f, "%lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
      fclose(f);
    }
  }
  /* Stay up like a game would, until closed or killed. */
  for (;;) {
    SDL_Event e;
    if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
