// A stand-in for the platform's page SDK: counts its runs per document and
// notes whether the client's bridge was there before it.
window.zrSdkRuns = (window.zrSdkRuns || 0) + 1;
window.zrSdkSawBridge = typeof window.__zrJSEventBridge === 'function' && !!window.JSEventBridge;
