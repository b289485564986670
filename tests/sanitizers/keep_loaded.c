/* Preloaded into the sanitizer runs (make sanitize): libraries that a driver unloads stay mapped, so that a
 * report at exit can name the library its frames come from, and memory that a driver's globals still hold is
 * seen as held. Mesa's EGL unloads its GL driver when the display is closed; without this, the driver's
 * lifetime allocations show up at exit as leaks from an unnamed module. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
