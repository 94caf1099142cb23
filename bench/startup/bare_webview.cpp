// The peer for start-up measurements: a bare GTK window with a WebKitGTK view showing
// one static page, nothing else. With --exit-after-first-draw it prints the time from
// start to the page's load end and quits; otherwise it stays open (for memory).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstring>
#include <iostream>

static auto gStart = std::chrono::steady_clock::now();
static bool gExit = false;

static void onLoad(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart).count();
  std::cout << "first-draw-ms " << ms << std::endl;
  if (gExit) gtk_main_quit();
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) gExit |= std::strcmp(argv[i], "--exit-after-first-draw") == 0;
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
  GtkWidget* view = webkit_web_view_new();
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoad), nullptr);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                            "<!doctype html><html lang=fr><body><h1>Page statique</h1><p>Bonjour.</p></body></html>",
                            nullptr);
  gtk_main();
  return 0;
}
