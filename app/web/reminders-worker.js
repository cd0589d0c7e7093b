// The page's service worker, for its reminders: phones let only a service worker show a
// notification (BrowserReminderScheduler hands them here while the page is open), and a click on
// one comes here. The click focuses the game's page and tells it which reminder it was, or opens
// the page with ?reminder=ID when it was closed. It serves no requests.
self.addEventListener('install', function () { self.skipWaiting(); });
self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });
self.addEventListener('notificationclick', function (event) {
  event.notification.close();
  var id = String(event.notification.data || '');
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then(function (pages) {
    for (var i = 0; i < pages.length; ++i) {
      pages[i].postMessage({ zuzodReminderOpened: id });
      if (pages[i].focus) return pages[i].focus();
      return undefined;
    }
    return self.clients.openWindow('./?reminder=' + encodeURIComponent(id));
  }));
});
