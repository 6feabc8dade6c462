// The game's service worker: it keeps the whole page (page, script, wasm, pack, icons) in one
// cache named after this build, so the game starts with the network gone. A new build has a
// new name: its worker fills its own cache whole before it takes over, and then deletes every
// older one, so a page is never served a mix of two builds.
const kVersion = '@VERSION@';
const kCache = 'lantag-' + kVersion;
const kFiles = @FILES@;

// Why the build could not be kept, in the player's words.
function notKeptBecause(error) {
  if (error && error.name === 'QuotaExceededError') return 'the browser would not keep its files (no room for them)';
  return 'its files could not be kept (' + (error && error.message ? error.message : error) + ')';
}

self.addEventListener('install', (event) => {
  // Revalidated, not downloaded again: the server answers 304 for what the page just loaded.
  // All or nothing: a build that cannot be kept whole leaves no cache behind, and its pages
  // are told (the worker then ends without taking over).
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' }))))
    .catch((error) => caches.delete(kCache)
      .then(() => self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
      .then((pages) => pages.forEach((page) => page.postMessage({ lantag: 'not-kept', why: notKeptBecause(error) })))
      .then(() => { throw error; })));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('lantag-') && n !== kCache)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page says when it may take over: once its game runs, it needs no file of its own build.
self.addEventListener('message', (event) => {
  if (event.data === 'lantag-take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then((cache) => {
    // The page under any address of its own (?speed=N, the folder itself) is the cached page.
    const key = request.mode === 'navigate' ? 'index.html' : request;
    return cache.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(request));
  }));
});
