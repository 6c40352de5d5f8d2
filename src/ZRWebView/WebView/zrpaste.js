// What the user pastes only the platform's own pages take: in a document of
// any other origin the paste is cancelled before any script of that document
// hears of it. Runs in every frame of a client page when its document is
// created, before the page's own scripts; the client fills in the H5 base.
(function () {
    var h5 = '';
    try { h5 = new URL(__ZR_H5_BASE__).origin; } catch (e) {}
    if (window.location.origin === h5)
        return;
    window.addEventListener('paste', function (e) {
        e.preventDefault();
        e.stopImmediatePropagation();
    }, true);
})();
